#var deeper 1
