#include f58.h
