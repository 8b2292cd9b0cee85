:in
goto