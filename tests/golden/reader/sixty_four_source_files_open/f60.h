#include f61.h
