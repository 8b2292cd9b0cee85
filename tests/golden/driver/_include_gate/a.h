:ina
#include b.h
:ina2
