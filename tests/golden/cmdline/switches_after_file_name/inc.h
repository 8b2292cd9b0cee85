:inc
