#include b.h
