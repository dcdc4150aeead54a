def quoted(): pass
