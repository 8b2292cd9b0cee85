:inb
