#var room.no 5
#action new.room(room) 18
