#include "common/ui/about_box.h"
