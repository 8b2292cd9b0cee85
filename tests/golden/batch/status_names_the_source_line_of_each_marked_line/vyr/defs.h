;;; defs


(global	_score	103)				;var



(instance defs of Room

(method (doit)
;============ label :start
(= _score 1)
