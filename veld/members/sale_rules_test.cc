// Key-script tests of the rules; see below.
