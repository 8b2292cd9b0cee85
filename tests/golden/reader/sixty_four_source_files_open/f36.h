#include f37.h
