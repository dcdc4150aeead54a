def in_dir(): pass
