#var v 5
if (v) {
}
[tail
