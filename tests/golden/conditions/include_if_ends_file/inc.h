/* One condition carries its own else; the second has none and its closing brace ends the file. */
if (memory.left) {
:a
} else {
:x
}
if (v) {
:a
}
