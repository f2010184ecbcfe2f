# The two commands of the README: `make run` and `make test`; `make bench` for the figures.
# Each checks the Debian packages first and installs what is missing when run as root.

PACKAGES := cmake g++ make pkg-config libsqlite3-dev libncurses-dev libgtest-dev libgmock-dev \
            libbenchmark-dev tmux clang libclang-rt-14-dev sqlite3
# cups, cups-client, cups-bsd: rveld prints through the system spooler (lp), and
# its printing test runs a CUPS scheduler of its own.
PACKAGES += cups cups-client cups-bsd
# libpng-dev: the logo display's decoder tests read the reference renderings (PNG),
# and card photos may be PNG files; libturbojpeg0-dev: card photos from phones and
# scanners are JPEG files, decoded scaled down, and their stored copies are JPEG.
PACKAGES += libpng-dev libturbojpeg0-dev
# libssl-dev: the SHA-256 of each card photo's original file (libcrypto).
PACKAGES += libssl-dev
# libjpeg-turbo-progs: djpeg, the baseline of the photo benchmarks (make bench).
PACKAGES += libjpeg-turbo-progs
# libcairo2-dev: the reports' PDF disk copies; poppler-utils: the tests read them back (pdftotext).
PACKAGES += libcairo2-dev poppler-utils
# help2man: the manual pages are made from each program's --help.
PACKAGES += help2man
# libarchive-dev: dk's backups are tar archives; zlib1g-dev: their CRC-32 checksums;
# nlohmann-json3-dev: dk's JSON export, backup manifest and checklists.
PACKAGES += libarchive-dev zlib1g-dev nlohmann-json3-dev
# dpkg-dev: dpkg-shlibdeps, which finds the libraries the Debian package of
# `make package` must depend on; file: how CPack tells the programs among the
# packaged files (a fresh system has neither).
PACKAGES += dpkg-dev file
# libpq-dev: a collection on a database server (DK_DATABASE); postgresql: the
# tests start a throwaway server of their own to run on it.
PACKAGES += libpq-dev postgresql
JOBS     := $(shell nproc 2>/dev/null || echo 2)
# make test DATA=/path/to/data: the public test data (seasons, PCX pictures,
# checklists) elsewhere than ../shared/data beside the source folder.
DATA_FLAG := $(if $(DATA),-DDK_SHARED_DATA=$(abspath $(DATA)))
BUILD    := build
ASAN     := build-asan

.PHONY: all run test bench bench-large deps build build-asan clean install package

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing missing packages:" $$missing; \
	    apt-get update -q && DEBIAN_FRONTEND=noninteractive \
	      apt-get install -y -q --no-install-recommends $$missing || exit 1; \
	  else \
	    echo "Missing Debian packages. Install them as root (su -, or sudo where it is set up) with:"; \
	    echo "  apt-get install --no-install-recommends" $$missing; exit 1; \
	  fi; \
	fi

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DATA_FLAG)

build: deps $(BUILD)/CMakeCache.txt
	$(if $(DATA),cmake -S . -B $(BUILD) $(DATA_FLAG) > /dev/null)
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@[ -f $(ASAN)/CMakeCache.txt ] || cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DDK_SANITIZE=ON -DDK_BENCH=OFF
	$(if $(DATA),cmake -S . -B $(ASAN) $(DATA_FLAG) > /dev/null)
	cmake --build $(ASAN) -j $(JOBS)

run: build
	@mkdir -p collection
	cd collection && ../$(BUILD)/bin/veld

test: build build-asan
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600
	cd $(ASAN) && LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp ctest -j $(JOBS) -L sanitize --output-on-failure --timeout 600

bench: build
	@for b in $(BUILD)/bin/*_bench; do echo "== $$b"; $$b || exit 1; done

# make bench-large: the cases over a large collection at 1,000,000 records
# as well as at 100,000 (the reports, dk check, backup, restore and import,
# Rebuild Files, the first start after an import), with peak memory beside
# the times and the growth exponent from 100,000 to 1,000,000. The
# collections are made once into BENCH_DIR and kept between runs: the
# first run spends several minutes making them (about 8 GB of disk).
BENCH_DIR ?= /var/tmp/dk_bench_large
bench-large: build
	@mkdir -p $(BENCH_DIR)
	DK_BENCH_LARGE=1 DK_BENCH_DIR=$(BENCH_DIR) $(BUILD)/bin/rveld_bench --benchmark_filter=Report
	DK_BENCH_LARGE=1 DK_BENCH_DIR=$(BENCH_DIR) $(BUILD)/bin/dk_bench \
	  --benchmark_filter='Check|Backup|Restore|Import'
	DK_BENCH_LARGE=1 DK_BENCH_DIR=$(BENCH_DIR) $(BUILD)/bin/veld_bench \
	  --benchmark_filter='Rebuild|FirstStart'

# make install [PREFIX=/usr/local] [DESTDIR=/staging]: the programs, their
# help files, logo pictures and manual pages.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# make package: a Debian package (dugout-keeper_VERSION_ARCH.deb) in $(BUILD).
# A package that fails its check (no library dependencies, too large) is
# removed, so that no one installs it by mistake.
package: build
	cd $(BUILD) && { cpack -G DEB || { rm -f dugout-keeper_*.deb; exit 1; }; }

clean:
	rm -rf $(BUILD) $(ASAN)
