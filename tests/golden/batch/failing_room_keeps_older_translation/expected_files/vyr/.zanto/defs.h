/* Variable 3 is expected as global 103, while flag 5 keeps its number and message 1 becomes msg1. */
;;; defs


(global	_score	103)				;var
(define	_doorOpen	5)				;flag
(define msg1 "The door creaks.")
