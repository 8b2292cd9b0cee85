#flag lit 3
