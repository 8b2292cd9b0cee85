:cwd
