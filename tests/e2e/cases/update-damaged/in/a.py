def fresh(): pass
