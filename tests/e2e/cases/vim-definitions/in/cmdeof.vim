command -bar
