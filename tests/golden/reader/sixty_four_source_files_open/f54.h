#include f55.h
