#include f53.h
