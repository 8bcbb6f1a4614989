#include "platform/fio/edit.h"
