#include f42.h
