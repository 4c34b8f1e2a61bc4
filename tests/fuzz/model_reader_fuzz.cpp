// Any text as a model file: the reader either takes it or says where it is
// wrong, and never reads out of bounds or takes memory its size does not justify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  model::Model m;
  std::string error;
  const bool ok = model::read_model_text(std::string(reinterpret_cast<const char*>(data), size), "fuzz.toml", m, error);
  // A refusal always says where: "fuzz.toml:LINE:COLUMN: ...".
  if (!ok && error.rfind("fuzz.toml:", 0) != 0) __builtin_trap();
  return 0;
}
