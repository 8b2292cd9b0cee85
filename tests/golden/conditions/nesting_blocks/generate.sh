#!/bin/sh
# Writes t.txt: an include line, 10000 nested blocks opened one per line, and their closing braces.
{
  echo '#include defs.h'
  i=0; while [ $i -lt 10000 ]; do echo 'if (v) {'; i=$((i + 1)); done
  i=0; while [ $i -lt 10000 ]; do echo '}'; i=$((i + 1)); done
} > t.txt
