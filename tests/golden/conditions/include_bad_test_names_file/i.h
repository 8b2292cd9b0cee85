
if (zork) {}
