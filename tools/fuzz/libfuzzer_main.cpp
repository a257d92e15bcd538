// libFuzzer's entry for one target, chosen at build time (KEYHOLE_FUZZ_TARGET: 1 level document, 2 store value).
#include "tools/fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#if KEYHOLE_FUZZ_TARGET == 1
  kh::fuzz::levelDocument(data, size, kh::fuzz::levelFolder());
#else
  kh::fuzz::storeValue(data, size);
#endif
  return 0;
}
