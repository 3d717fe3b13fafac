#include "ui/change_notifier.h"
