// Reading a number out of a command-line text: optional blanks, an optional
// minus sign, then decimal digits or a "0x" hexadecimal number, in 32 bits.
#pragma once

/// Reads the number at *text, leaves *text at the first character not read and
/// returns the value, wrapped to 32 bits. A leading "0" not followed by "x" or
/// "X" is the number 0 by itself; no digit at all gives 0.
long ReadLong(char** text);
