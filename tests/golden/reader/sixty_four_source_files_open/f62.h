#include f63.h
