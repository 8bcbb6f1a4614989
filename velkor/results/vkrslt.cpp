// The shared area of the results-file interface.
#include "velkor/results/vkrslt.h"

#include <memory>

namespace velkor {

void VkrsltResetForTest() {
  std::destroy_at(&vkrslt);
  std::construct_at(&vkrslt);
}

}  // namespace velkor
