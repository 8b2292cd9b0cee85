#include f28.h
