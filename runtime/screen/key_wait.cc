// Waiting for a key, and for word of changes meanwhile.
#include "runtime/screen/keys.h"
#include "runtime/screen/screens.h"

namespace dk {

void Screens::set_watch(std::function<bool()> changed, int period_ms) {
  watch_ = std::move(changed);
  watch_period_ms_ = period_ms;
}

int Screens::wait_key() {
  if (!watch_ || !alerted(key::kChanged)) return term_.read_key();
  for (;;) {
    if (const int k = term_.read_key(watch_period_ms_); k != key::kNone) return k;
    if (watch_()) return key::kChanged;
  }
}

}  // namespace dk
