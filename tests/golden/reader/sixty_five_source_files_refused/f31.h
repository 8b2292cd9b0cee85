#include f32.h
