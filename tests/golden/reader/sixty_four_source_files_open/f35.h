#include f36.h
