[ Commands whose number arguments are given words here.
#var px 30
#action c81() 81
#action c82() 82
#action c90() 90
#action c130() 130
