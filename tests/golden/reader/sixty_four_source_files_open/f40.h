#include f41.h
