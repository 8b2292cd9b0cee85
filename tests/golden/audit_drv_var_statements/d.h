#var count 5
