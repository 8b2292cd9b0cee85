#include f50.h
