:i
