/* The block opens and closes in this file, so an else could only follow from the including file. */
if (v) {
:a
}
