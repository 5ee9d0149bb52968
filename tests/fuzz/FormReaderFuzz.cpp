// libFuzzer entry for the form reader: every input goes through the demonstration hierarchy's oracle,
// which aborts when a refused form changed its target or an accepted one does not round-trip.
#include "FormDemo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFormInput(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
