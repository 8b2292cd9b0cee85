#var deep 1
