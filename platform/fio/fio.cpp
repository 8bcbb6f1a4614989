#include "platform/fio/fio.h"
