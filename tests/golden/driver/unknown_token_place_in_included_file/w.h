

yy
