#include f46.h
