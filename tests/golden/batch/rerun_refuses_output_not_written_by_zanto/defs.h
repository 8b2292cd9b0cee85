#var count 4
