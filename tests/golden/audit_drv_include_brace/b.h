:x
}
:y
