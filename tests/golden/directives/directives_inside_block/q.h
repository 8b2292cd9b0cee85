#flag g 2
